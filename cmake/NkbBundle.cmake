# nkb_add_app_bundle(NAME <name> [FRAMEWORK <shared library target>] [OUTPUT_DIRECTORY <dir>])
#
# Lays out a runnable bundle, built with the default target:
#   <dir>/<name>.app/<name>                                            the launcher executable
#   <dir>/<name>.app/Frameworks/UnityFramework.framework/UnityFramework  the FRAMEWORK library
# <dir> defaults to the top of the build tree. Without FRAMEWORK the bundle holds no engine, and
# the launcher exits at once. The bundle's target is <name>_app; its properties
# NKB_BUNDLE_DIR and NKB_BUNDLE_EXECUTABLE give the two paths.
function(nkb_add_app_bundle)
  cmake_parse_arguments(ARG "" "NAME;FRAMEWORK;OUTPUT_DIRECTORY" "" ${ARGN})
  if(NOT ARG_NAME)
    message(FATAL_ERROR "nkb_add_app_bundle: NAME is required")
  endif()
  if(NOT TARGET nkb_launcher)
    message(FATAL_ERROR "nkb_add_app_bundle: the launcher is not part of this build")
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()

  set(bundle ${ARG_OUTPUT_DIRECTORY}/${ARG_NAME}.app)
  set(executable ${bundle}/${ARG_NAME})
  add_custom_command(
    OUTPUT ${executable}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:nkb_launcher> ${executable}
    DEPENDS nkb_launcher
    COMMENT "Laying out ${ARG_NAME}.app"
    VERBATIM)
  set(outputs ${executable})

  if(ARG_FRAMEWORK)
    set(framework ${bundle}/Frameworks/UnityFramework.framework)
    add_custom_command(
      OUTPUT ${framework}/UnityFramework
      COMMAND ${CMAKE_COMMAND} -E make_directory ${framework}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${ARG_FRAMEWORK}> ${framework}/UnityFramework
      DEPENDS ${ARG_FRAMEWORK}
      COMMENT "Placing ${ARG_FRAMEWORK} in ${ARG_NAME}.app"
      VERBATIM)
    list(APPEND outputs ${framework}/UnityFramework)
  endif()

  add_custom_target(${ARG_NAME}_app ALL DEPENDS ${outputs})
  set_target_properties(${ARG_NAME}_app PROPERTIES
    NKB_BUNDLE_DIR ${bundle}
    NKB_BUNDLE_EXECUTABLE ${executable})
endfunction()
