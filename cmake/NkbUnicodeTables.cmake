# nkb_unicode_table(<target> <table> <file>)
#
# Generates <file>, the element list of the Unicode table named <table> (see
# unicode/GenerateUnicodeTables.cpp), at build time from the ICU of the building machine, and lets
# <target>'s sources include it by name. The target itself then needs no ICU, at build or at run
# time. A cross build (WebAssembly) cannot run a generator that it builds, so it is given one built
# for the host in NKB_UNICODE_TABLES_GENERATOR.
set(NKB_UNICODE_TABLES_GENERATOR "" CACHE FILEPATH
  "The Unicode table generator built for the host; needed by cross builds only")

function(nkb_unicode_table target table file)
  if(NKB_UNICODE_TABLES_GENERATOR)
    set(generator ${NKB_UNICODE_TABLES_GENERATOR})
  elseif(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "A cross build needs NKB_UNICODE_TABLES_GENERATOR: build the target "
                        "nkb_unicode_tables for the host and name it there")
  else()
    if(NOT TARGET nkb_unicode_tables)
      add_executable(nkb_unicode_tables
        ${PROJECT_SOURCE_DIR}/cmake/unicode/GenerateUnicodeTables.cpp)
      target_include_directories(nkb_unicode_tables PRIVATE ${PROJECT_SOURCE_DIR})
      target_link_libraries(nkb_unicode_tables PRIVATE ICU::uc ICU::data)
    endif()
    set(generator nkb_unicode_tables)
  endif()

  set(directory ${CMAKE_CURRENT_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${directory}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${generator} ${table} ${directory}/${file}
    DEPENDS ${generator}
    COMMENT "Generating the Unicode table ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${directory}/${file})
  target_include_directories(${target} PRIVATE ${directory})
endfunction()
