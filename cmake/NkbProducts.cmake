# The product libraries, with install rules, a CMake package (find_package(nkb) gives nkb::nkb,
# nkb::nkb_static, nkb::nkb_sim, nkb::nkb_sim_static, and with the Wayland device
# nkb::nkb_wayland and nkb::nkb_wayland_static) and pkg-config files (nkb, nkb_sim, nkb_wayland):
#
#   libnkb.so / libnkb.a          the core, the toolkit and the C interface (nkb.h); no device
#   libnkb_sim.so                 the same with the simulated phone and its nkb_sim_* functions
#   libnkb_sim.a                  the simulated phone only, linked beside libnkb.a
#   libnkb_wayland.so             the same with the Wayland device and its nkb_wayland_* functions
#   libnkb_wayland.a              the Wayland device only, linked beside libnkb.a
#
# A shared library exports nothing but its C functions, so a device cannot sit in a shared
# library of its own over libnkb.so: libnkb_sim.so carries its own copy of the core, and a
# program links one of the two shared libraries, never both.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(nkb_public_include $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# What a program that links a static library also needs: the system libraries, and the C++
# runtime when the program itself is C.
set(nkb_external_libs ICU::uc ICU::i18n ICU::data Threads::Threads
  $<$<NOT:$<LINK_LANGUAGE:CXX>>:stdc++> $<$<NOT:$<LINK_LANGUAGE:CXX>>:m>)
# The simulated phone reads the installed fonts' emoji coverage and the system's public-suffix
# list.
set(nkb_sim_external_libs Fontconfig::Fontconfig PkgConfig::libpsl)

nkb_internal_closure(nkb_core_libs nkb_api)
nkb_objects_of(nkb_core_objects ${nkb_core_libs})
nkb_internal_closure(nkb_sim_libs nkb_sim_api)
list(REMOVE_ITEM nkb_sim_libs ${nkb_core_libs})
nkb_objects_of(nkb_sim_objects ${nkb_sim_libs})
if(NKB_BUILD_WAYLAND)
  nkb_internal_closure(nkb_wayland_libs nkb_wayland_api)
  list(REMOVE_ITEM nkb_wayland_libs ${nkb_core_libs})
  nkb_objects_of(nkb_wayland_objects ${nkb_wayland_libs})
  # Wayland, xkbcommon and libsecret, the fonts' emoji coverage and the public-suffix list.
  set(nkb_wayland_external_libs PkgConfig::WaylandClient PkgConfig::Xkbcommon
    PkgConfig::Libsecret Fontconfig::Fontconfig PkgConfig::libpsl)
endif()

# A shared product: the given objects, exporting only what the version script names.
function(nkb_shared_product name output map libs)
  add_library(${name} SHARED ${ARGN})
  target_include_directories(${name} PUBLIC ${nkb_public_include})
  target_link_libraries(${name} PRIVATE ${libs})
  target_link_options(${name} PRIVATE LINKER:--version-script=${map})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${output}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    LINK_DEPENDS ${map})
endfunction()

nkb_shared_product(nkb nkb ${PROJECT_SOURCE_DIR}/cmake/nkb.map "${nkb_external_libs}"
  $<TARGET_OBJECTS:nkb_api> ${nkb_core_objects})
nkb_shared_product(nkb_sim_shared nkb_sim ${PROJECT_SOURCE_DIR}/cmake/nkb_sim.map
  "${nkb_external_libs};${nkb_sim_external_libs}" $<TARGET_OBJECTS:nkb_api> ${nkb_core_objects} $<TARGET_OBJECTS:nkb_sim_api> ${nkb_sim_objects})
set_target_properties(nkb_sim_shared PROPERTIES EXPORT_NAME nkb_sim)
if(NKB_BUILD_WAYLAND)
  nkb_shared_product(nkb_wayland_shared nkb_wayland ${PROJECT_SOURCE_DIR}/cmake/nkb_wayland.map
    "${nkb_external_libs};${nkb_wayland_external_libs}" $<TARGET_OBJECTS:nkb_api>
    ${nkb_core_objects} $<TARGET_OBJECTS:nkb_wayland_api> ${nkb_wayland_objects})
  set_target_properties(nkb_wayland_shared PROPERTIES EXPORT_NAME nkb_wayland)
endif()

# Each static library is one self-contained archive of its part: a game links libnkb.a (and
# libnkb_sim.a for the simulated phone) and the system libraries, nothing of this build.
add_library(nkb_static STATIC $<TARGET_OBJECTS:nkb_api> ${nkb_core_objects})
target_include_directories(nkb_static PUBLIC ${nkb_public_include})
target_link_libraries(nkb_static INTERFACE ${nkb_external_libs})
set_target_properties(nkb_static PROPERTIES OUTPUT_NAME nkb LINKER_LANGUAGE CXX)

add_library(nkb_sim_static STATIC $<TARGET_OBJECTS:nkb_sim_api> ${nkb_sim_objects})
target_include_directories(nkb_sim_static PUBLIC ${nkb_public_include})
target_link_libraries(nkb_sim_static INTERFACE nkb_static ${nkb_sim_external_libs})
set_target_properties(nkb_sim_static PROPERTIES OUTPUT_NAME nkb_sim LINKER_LANGUAGE CXX)

set(nkb_products nkb nkb_static nkb_sim_shared nkb_sim_static)
set(nkb_pkgconfig_files nkb nkb_sim)
if(NKB_BUILD_WAYLAND)
  add_library(nkb_wayland_static STATIC $<TARGET_OBJECTS:nkb_wayland_api> ${nkb_wayland_objects})
  target_include_directories(nkb_wayland_static PUBLIC ${nkb_public_include})
  target_link_libraries(nkb_wayland_static INTERFACE nkb_static ${nkb_wayland_external_libs})
  set_target_properties(nkb_wayland_static PROPERTIES OUTPUT_NAME nkb_wayland
    LINKER_LANGUAGE CXX)
  list(APPEND nkb_products nkb_wayland_shared nkb_wayland_static)
  list(APPEND nkb_pkgconfig_files nkb_wayland)
endif()

# --- Installation -------------------------------------------------------------------------------

install(TARGETS ${nkb_products} EXPORT nkbTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/nkb DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

nkb_install_package(nkbTargets ${PROJECT_SOURCE_DIR}/cmake/nkbConfig.cmake.in)

# The .pc files find the prefix from their own place, so the installed tree may move.
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
string(REGEX REPLACE "[^/]+" ".." prefix_from_pkgconfig_dir ${pkgconfig_dir})
foreach(pc IN LISTS nkb_pkgconfig_files)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${pkgconfig_dir})
endforeach()
