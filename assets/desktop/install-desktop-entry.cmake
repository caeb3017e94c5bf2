# Runs at install time (from install(CODE) in assets/CMakeLists.txt): writes
# the desktop entry with Exec= set to the installed program and Path= to the
# installed folder of the help page, under the prefix of this install, and
# installs it.
foreach(relative IN ITEMS ORVANTA_HELP_DIR ORVANTA_APPLICATIONS_DIR ORVANTA_PROGRAM_DIR)
  if(IS_ABSOLUTE "${${relative}}")
    set(${relative}_FULL "${${relative}}")
  else()
    set(${relative}_FULL "${CMAKE_INSTALL_PREFIX}/${${relative}}")
  endif()
endforeach()
set(ORVANTA_HELP_PATH "${ORVANTA_HELP_DIR_FULL}")
set(ORVANTA_PROGRAM_PATH "${ORVANTA_PROGRAM_DIR_FULL}/orvanta")
configure_file("${ORVANTA_DESKTOP_TEMPLATE}" "${ORVANTA_DESKTOP_WORK}/${ORVANTA_APP_ID}.desktop" @ONLY)
file(INSTALL "${ORVANTA_DESKTOP_WORK}/${ORVANTA_APP_ID}.desktop"
     DESTINATION "${ORVANTA_APPLICATIONS_DIR_FULL}")
