# The release: the version that the programs show, their version resources,
# what `cmake --install` puts under the prefix, and the packages CPack builds
# from that (tools/package runs it). Included last, once every target exists.

# One header carries the version into the resource scripts, the About box and
# zentab-codes --version.
configure_file(${PROJECT_SOURCE_DIR}/res/version.h.in ${PROJECT_BINARY_DIR}/generated/version.h @ONLY)
add_library(zentab_version INTERFACE)
target_include_directories(zentab_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

target_link_libraries(zentab-codes PRIVATE zentab_version)

if(WIN32)
  target_link_libraries(zentab_res PRIVATE zentab_version)
  target_link_libraries(zentab_dialogs PUBLIC zentab_version)
  target_link_libraries(zentab_about PRIVATE zentab_version)
  foreach(program zentab zentab-codes)
    target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/res/version.rc)
    target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/res)
    target_link_libraries(${program} PRIVATE zentab_version)
  endforeach()
  target_compile_definitions(zentab-codes PRIVATE $<$<COMPILE_LANGUAGE:RC>:ZENTAB_COMMAND_LINE>)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/res/version.rc PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/res/product.h;${PROJECT_BINARY_DIR}/generated/version.h")
endif()

set(CPACK_PACKAGE_VENDOR "Quendar")
set(CPACK_PACKAGE_CONTACT "Quendar <zentab@example.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages)
set(CPACK_STRIP_FILES ON)
# tools/package builds the programs it ships; packaging need not build every
# test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  # A folder to unpack anywhere: both programs and a README, side by side.
  install(TARGETS zentab zentab-codes RUNTIME DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt
    ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
  # The character data's licence asks for its notice beside every copy.
  configure_file(${PROJECT_SOURCE_DIR}/docs/unicode-license.txt.in
    ${PROJECT_BINARY_DIR}/UNICODE-LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/UNICODE-LICENSE.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME zentab)
  set(CPACK_PACKAGE_FILE_NAME zentab-${PROJECT_VERSION}-win32)
  # Windows' "Extract All" makes the folder itself.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS zentab-codes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(${PROJECT_SOURCE_DIR}/docs/zentab-codes.1.in ${PROJECT_BINARY_DIR}/zentab-codes.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/zentab-codes.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/unicode-license.txt.in
    ${PROJECT_BINARY_DIR}/unicode-license.txt @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright ${PROJECT_BINARY_DIR}/unicode-license.txt
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zentab-codes)

  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_NAME zentab-codes)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" platform)
  set(CPACK_PACKAGE_FILE_NAME zentab-codes-${PROJECT_VERSION}-${platform})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "shows the character codes of Chinese and English text")
  set(CPACK_PACKAGE_DESCRIPTION "\
zentab-codes writes the codes of code page 936 (GBK) or UTF-8 text in eight\n\
code types (ASCII, GB 2312 zone/position, GB 2312, BIG-5, GBK, Unicode,\n\
UTF-8, UTF-16) and four radices, one row per character with every code, or\n\
turns codes back into characters. It is the command-line companion of the\n\
Zentab viewer for Windows.")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
