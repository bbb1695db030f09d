# cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -DCONSUMER_DIR=<consumer project>
#       -DEXAMPLE_DIR=<examples/c> -DGENERATOR=<generator> -DLIBDIR=<library folder under the
#       prefix> -P CheckPackage.cmake
# Installs the libraries into a scratch prefix, then builds and runs a C program against each of
# the packages (the product, the product with the simulated phone, and with the Wayland device
# when -DWAYLAND=ON), as a game would: through find_package(nkb) and through pkg-config, shared
# and static, with no flag beyond what the package gives. On the simulated phone the program is
# the hello-world of examples/c/, whose callbacks are checked.
cmake_minimum_required(VERSION 3.25)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

find_program(READELF readelf REQUIRED)
# Runs `program`, checks what the hello-world prints when `package` is the simulated phone, and
# that the program needs the shared library exactly when `linkage` is "shared".
function(check_program program package linkage)
  run(${program})
  if(package MATCHES "^nkb_sim")
    string(CONCAT expected "^onKeyboardShow\nonKeyboardHeightChanged [1-9][0-9]*\n"
      "onTextEditUpdate \"a\" 1..1\n.*onEditRefused 3\n.*"
      "onTextEditUpdate \"ann@example.com\" 15..15\n"
      "onKeyboardDone\nonKeyboardHide\nonKeyboardHeightChanged 0\n$")
    if(NOT output MATCHES "${expected}")
      message(FATAL_ERROR "${program} printed:\n${output}")
    endif()
  endif()
  run(${READELF} --dynamic ${program})
  string(REGEX MATCH "Shared library: \\[libnkb[a-z_]*\\.so" needed "${output}")
  if(linkage STREQUAL "shared" AND NOT needed)
    message(FATAL_ERROR "${program} does not use the shared library:\n${output}")
  elseif(linkage STREQUAL "static" AND needed)
    message(FATAL_ERROR "${program} uses the shared library instead of the archives:\n${output}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

find_program(PKG_CONFIG pkg-config REQUIRED)
find_program(CC NAMES cc gcc clang REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
set(packages nkb nkb_sim)
if(WAYLAND)
  list(APPEND packages nkb_wayland)
endif()

# Builds and checks the program of each package both ways: the hello-world's own CMake project
# on the simulated phone, the consumer project (one call of each header) otherwise.
foreach(package IN LISTS packages)
  if(package STREQUAL "nkb_sim")
    set(project ${EXAMPLE_DIR})
    set(source ${EXAMPLE_DIR}/hello.c)
    set(executable hello)
  else()
    set(project ${CONSUMER_DIR})
    string(REPLACE "nkb" "consumer" source ${package})
    set(source ${CONSUMER_DIR}/${source}.c)
    set(executable consumer)
  endif()
  foreach(linkage shared static)
    if(linkage STREQUAL "static")
      set(target nkb::${package}_static)
      set(static ON)
      set(pkg_config_flags --static)
      set(link_prefix -Wl,-Bstatic)
    else()
      set(target nkb::${package})
      set(static OFF)
      set(pkg_config_flags "")
      set(link_prefix "")
    endif()
    set(build ${WORK_DIR}/cmake-${package}-${linkage})
    run(${CMAKE_COMMAND} -S ${project} -B ${build} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
      -DNKB_TARGET=${target} -DNKB_SOURCE=${source} -DNKB_STATIC=${static})
    run(${CMAKE_COMMAND} --build ${build})
    check_program(${build}/${executable} ${package} ${linkage})

    # pkg-config, as docs/c.md shows it: the run path comes from the .pc file.
    run(${PKG_CONFIG} ${pkg_config_flags} --cflags --libs ${package})
    string(STRIP "${output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(program ${WORK_DIR}/pkg-config-${package}-${linkage})
    run(${CC} ${source} -o ${program} ${link_prefix} ${flags})
    check_program(${program} ${package} ${linkage})
  endforeach()
endforeach()
message(STATUS "find_package(nkb) and pkg-config give working programs for ${packages}")
