# cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -DCONSUMER_DIR=<consumer project>
#       -DGENERATOR=<generator> -DLIBDIR=<library folder under the prefix> -P CheckPackage.cmake
# Installs the libraries into a scratch prefix, then builds and runs a C program against each of
# the packages (the product, the product with the simulated phone, and with the Wayland device
# when -DWAYLAND=ON): through find_package(nkb) (shared and static) and through pkg-config.
cmake_minimum_required(VERSION 3.25)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The consumer program of each package.
function(consumer_source package out)
  set(source consumer.c)
  if(package MATCHES "^nkb_sim")
    set(source consumer_sim.c)
  elseif(package MATCHES "^nkb_wayland")
    set(source consumer_wayland.c)
  endif()
  set(${out} ${source} PARENT_SCOPE)
endfunction()

set(targets nkb nkb_static nkb_sim nkb_sim_static)
set(packages nkb nkb_sim)
if(WAYLAND)
  list(APPEND targets nkb_wayland nkb_wayland_static)
  list(APPEND packages nkb_wayland)
endif()

foreach(target IN LISTS targets)
  consumer_source(${target} source)
  set(build ${WORK_DIR}/consumer-${target})
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DNKB_TARGET=nkb::${target} -DNKB_SOURCE=${source})
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/consumer)
endforeach()

find_program(PKG_CONFIG pkg-config REQUIRED)
find_program(CC NAMES cc gcc clang REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
foreach(package IN LISTS packages)
  consumer_source(${package} source)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ${package} OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know ${package}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CC} ${CONSUMER_DIR}/${source} -o ${WORK_DIR}/consumer-pkg-config-${package} ${flags}
    -Wl,-rpath,${prefix}/${LIBDIR})
  run(${WORK_DIR}/consumer-pkg-config-${package})
endforeach()
message(STATUS "find_package(nkb) and pkg-config give working programs for ${packages}")
