# cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -DCONSUMER_DIR=<consumer project>
#       -DGENERATOR=<generator> -DLIBDIR=<library folder under the prefix> -P CheckPackage.cmake
# Installs the libraries into a scratch prefix, then builds and runs a C program against each of
# the two packages (the product, and the product with the simulated phone): through
# find_package(nkb) (shared and static) and through pkg-config.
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

foreach(target nkb nkb_static nkb_sim nkb_sim_static)
  set(source consumer.c)
  if(target MATCHES "^nkb_sim")
    set(source consumer_sim.c)
  endif()
  set(build ${WORK_DIR}/consumer-${target})
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DNKB_TARGET=nkb::${target} -DNKB_SOURCE=${source})
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/consumer)
endforeach()

find_program(PKG_CONFIG pkg-config REQUIRED)
find_program(CC NAMES cc gcc clang REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
foreach(package nkb nkb_sim)
  set(source consumer.c)
  if(package STREQUAL "nkb_sim")
    set(source consumer_sim.c)
  endif()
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
message(STATUS "find_package(nkb) and pkg-config give working programs for both packages")
