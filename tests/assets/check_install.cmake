# Installs the build into a fresh prefix and checks the installed tree: the
# program, its manual pages (English, and Japanese where man -L ja finds
# it), the help page, the icon at every size, the desktop entry and the
# AppStream metadata, all under the one application id; then validates the
# desktop entry and the metadata with desktop-file-validate and appstreamcli
# where those programs exist.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DHOME_PAGE=... -DDATADIR=...
#         -DPROGRAM_DIR=... -DMANDIR=... -P check_install.cmake
set(failures "")
# Records a failure unless the variable named by flag is true.
macro(expect flag message)
  if(NOT ${flag})
    list(APPEND failures "${message}")
  endif()
endmacro()
macro(expect_file path message)
  if(NOT EXISTS "${path}")
    list(APPEND failures "${message}")
  endif()
endmacro()
# Records a failure unless text contains part.
macro(expect_text text part message)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    list(APPEND failures "${message}")
  endif()
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}\n${errors}")
endif()

set(share "${PREFIX}/${DATADIR}")
set(help "${share}/orvanta/ravohelp.htm")
set(desktop "${share}/applications/${APP_ID}.desktop")
set(metainfo "${share}/metainfo/${APP_ID}.metainfo.xml")

set(program "${PREFIX}/${PROGRAM_DIR}/orvanta")
expect_file("${program}" "no program in ${PROGRAM_DIR}")
expect_file("${PREFIX}/${MANDIR}/man6/orvanta.6" "no manual page in ${MANDIR}/man6")
set(japanese_manual "${PREFIX}/${MANDIR}/ja/man6/orvanta.6")
expect_file("${japanese_manual}" "no Japanese manual page in ${MANDIR}/ja/man6")
expect_file("${help}" "no help page")
expect_file("${desktop}" "no desktop entry")
expect_file("${metainfo}" "no AppStream metadata")

# The icons: one PNG of the right size at every size of the hicolor theme.
foreach(size 16 32 48 256)
  set(icon "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${icon}")
    list(APPEND failures "no ${size}x${size} icon")
    continue()
  endif()
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" expected "${expected}")
  string(LENGTH "${expected}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(expected "${zeros}${expected}")
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    list(APPEND failures "${size}x${size} icon is not a PNG")
  endif()
  if(NOT "${width}${height}" STREQUAL "${expected}${expected}")
    list(APPEND failures "${size}x${size} icon is ${width} x ${height} (hex)")
  endif()
endforeach()

if(EXISTS "${desktop}")
  file(READ "${desktop}" entry)
  # Exec= must name the installed program, and Path= the installed folder of
  # the help page, so that the help link works when the game is started from
  # the menu.
  get_filename_component(help_dir "${help}" DIRECTORY)
  foreach(wanted
          "[Desktop Entry]" "Type=Application" "Name=Orvanta" "Exec=${program}"
          "Icon=${APP_ID}" "Path=${help_dir}" "Categories=Game;StrategyGame;")
    expect_text("\n${entry}" "\n${wanted}\n" "desktop entry lacks ${wanted}")
  endforeach()
  foreach(key "Comment" "Comment\\[ja\\]" "Keywords\\[ja\\]")
    set(found FALSE)
    if(entry MATCHES "\n${key}=[^\n]+")
      set(found TRUE)
    endif()
    expect(found "desktop entry lacks a ${key}")
  endforeach()
endif()

if(EXISTS "${metainfo}")
  file(READ "${metainfo}" xml)
  expect_text("${xml}" "<id>${APP_ID}</id>" "metadata has another id")
  expect_text("${xml}" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
              "metadata does not launch the desktop entry")
  expect_text("${xml}" "<url type=\"homepage\">${HOME_PAGE}</url>" "metadata lacks the home page ${HOME_PAGE}")
endif()

if(EXISTS "${japanese_manual}")
  # Read line by line: the page's backslashes would upset a macro argument.
  file(STRINGS "${japanese_manual}" name_heading ENCODING UTF-8 REGEX "^\\.SH 名前$")
  if(NOT name_heading)
    list(APPEND failures "the manual page in ja/man6 is not the Japanese one")
  endif()
endif()

if(EXISTS "${help}")
  file(READ "${help}" page)
  expect_text("${page}" "<meta charset=\"UTF-8\">" "help page does not declare UTF-8")
  expect_text("${page}" "説明書" "help page is not the game's Japanese help")
  # Self-contained: nothing loaded from elsewhere, no link leaving the page.
  if(page MATCHES "(src|href)=\"[^#]" OR page MATCHES "<(link|script|img|iframe)[ >]")
    list(APPEND failures "help page refers to other files")
  endif()
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE AND EXISTS "${desktop}")
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR output MATCHES "error")
    list(APPEND failures "desktop-file-validate: ${output}${errors}")
  endif()
  message(STATUS "desktop-file-validate: ${result} ${output}${errors}")
else()
  message(STATUS "desktop-file-validate not installed: desktop entry not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI AND EXISTS "${metainfo}")
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    list(APPEND failures "appstreamcli validate: ${output}${errors}")
  endif()
  message(STATUS "appstreamcli validate: ${result} ${output}${errors}")
else()
  message(STATUS "appstreamcli not installed: metadata not validated")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the installed tree is not complete:\n  ${text}")
endif()
message(STATUS "installed tree complete under ${PREFIX}")
