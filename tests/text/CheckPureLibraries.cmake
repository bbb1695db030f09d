# Fails when a library links ICU or the toolkit (FORBIDDEN_LINKS, found at configure time) or when
# one of its object files leaves an ICU or toolkit symbol undefined (nm over ARCHIVES).
set(failures "")
foreach(link IN LISTS FORBIDDEN_LINKS)
  string(APPEND failures "  links ${link}\n")
endforeach()

foreach(archive IN LISTS ARCHIVES)
  execute_process(COMMAND ${NM} -C --undefined-only ${archive}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm could not read ${archive}: ${errors}")
  endif()
  # ICU's C functions carry its version as a suffix (u_charType_72), its C++ its namespace. A
  # toolkit symbol is one named in namespace platform (its functions, or the vtable or type
  # information of a class it defines out of line); a pure function that takes a header-only
  # toolkit interface (platform::JsonValue) as a parameter type names none.
  string(REGEX MATCHALL
    "[^\n]*( [A-Za-z][A-Za-z0-9_]*_[0-9][0-9]+|icu_[0-9]+::|[Uw] (vtable for |typeinfo for |typeinfo name for |VTT for |guard variable for )?platform::)[^\n]*"
    needed "${symbols}")
  foreach(symbol IN LISTS needed)
    string(STRIP "${symbol}" symbol)
    get_filename_component(name ${archive} NAME)
    string(APPEND failures "  ${name} needs ${symbol}\n")
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Libraries under the bridge depend on ICU or the toolkit:\n${failures}")
endif()
