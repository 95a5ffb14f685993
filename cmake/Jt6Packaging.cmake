# Installation into the standard places under the prefix, and the Debian
# package (make package; tests/e2e/install/package_test.sh runs lintian on it).
#
# The version is project(VERSION); the package adds the Debian revision
# JT6_DEBIAN_REVISION. For a new version, write its entry at the top of
# res/debian/changelog.in and change the placeholders of the entry before it
# into that entry's own version and date.
include(GNUInstallDirs)

set(JT6_DEBIAN_REVISION 1)
set(JT6_DEBIAN_VERSION ${PROJECT_VERSION}-${JT6_DEBIAN_REVISION})
set(JT6_PACKAGE_CONTACT "VELKOR JT6 developers <jt6@velkor.com>")
set(JT6_DOC_FOLDER ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)

# An install destination for an absolute folder: relative to the prefix when
# it lies below it (so that cmake --install --prefix moves it along), else as
# it is (/etc for the prefix /usr).
function(jt6_install_destination out folder)
  cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${folder}" NORMALIZE below_prefix)
  if(below_prefix)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE folder)
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Desktop entry and AppStream metainfo (its release is this version).
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/com.velkor.jt6.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/res/desktop/com.velkor.jt6.metainfo.xml.in
               ${packaging_dir}/com.velkor.jt6.metainfo.xml @ONLY)
install(FILES ${packaging_dir}/com.velkor.jt6.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The device access rule. udev reads rules only from its own folders, never
# lib/<multiarch>: below the prefixes /usr and /usr/local the default place is
# one of them; for another prefix, name one (/etc/udev/rules.d) or copy the
# rule, as the install says (with the prefix it really installs to).
set(JT6_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING
    "Where the udev rule goes, relative to the prefix or absolute")
cmake_path(ABSOLUTE_PATH JT6_UDEV_RULES_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE
           OUTPUT_VARIABLE udev_rules_folder)
set(JT6_UDEV_RULE ${udev_rules_folder}/70-velkor-jt6.rules)
install(FILES ${PROJECT_SOURCE_DIR}/res/udev/70-velkor-jt6.rules DESTINATION ${JT6_UDEV_RULES_DIR})
set(udev_folders "^(/usr|/usr/local)?/lib/udev/rules\\.d$|^/(etc|run)/udev/rules\\.d$")
string(CONFIGURE [=[
set(udev_folder [[@JT6_UDEV_RULES_DIR@]])
cmake_path(ABSOLUTE_PATH udev_folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
if(NOT udev_folder MATCHES [[@udev_folders@]])
  message(WARNING "udev does not read rules from ${udev_folder}: copy 70-velkor-jt6.rules to "
                  "/etc/udev/rules.d, or configure with -DJT6_UDEV_RULES_DIR=/etc/udev/rules.d")
endif()
]=] udev_check @ONLY)
install(CODE "${udev_check}")

# data.dat in the system configuration folder (JT6_CONFIG_FOLDER, where the
# program looks for it): every key commented out, a conffile of the package.
jt6_install_destination(config_destination ${JT6_CONFIG_FOLDER})
install(FILES ${PROJECT_SOURCE_DIR}/res/etc/data.dat DESTINATION ${config_destination})
configure_file(${PROJECT_SOURCE_DIR}/res/debian/conffiles.in ${packaging_dir}/control/conffiles @ONLY)

# The manual page velkor-jt6(1), from its scdoc source, dated with the release.
find_program(JT6_SCDOC scdoc REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/res/man/velkor-jt6.1.scd.in ${packaging_dir}/velkor-jt6.1.scd @ONLY)
execute_process(COMMAND date -u -d ${JT6_RELEASE_DATE} +%s
                OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
add_custom_command(
  OUTPUT ${packaging_dir}/velkor-jt6.1.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch}
          ${JT6_SCDOC} < ${packaging_dir}/velkor-jt6.1.scd > ${packaging_dir}/velkor-jt6.1
  COMMAND gzip -9 -n -f ${packaging_dir}/velkor-jt6.1
  DEPENDS ${packaging_dir}/velkor-jt6.1.scd
  COMMENT "Writing the manual page velkor-jt6(1)"
  VERBATIM)

# The package's documents: its copyright and its changelog, whose latest entry
# is this version with its release date.
execute_process(COMMAND date -u -R -d ${JT6_RELEASE_DATE}
                OUTPUT_VARIABLE JT6_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_PACKAGE_CONTACT ${JT6_PACKAGE_CONTACT})
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in ${packaging_dir}/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${packaging_dir}/changelog.Debian.gz
  COMMAND gzip -9 -n -f -k ${packaging_dir}/changelog.Debian
  DEPENDS ${packaging_dir}/changelog.Debian
  VERBATIM)
add_custom_target(jt6_documents ALL DEPENDS ${packaging_dir}/velkor-jt6.1.gz ${packaging_dir}/changelog.Debian.gz)
install(FILES ${packaging_dir}/velkor-jt6.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/res/debian/copyright ${packaging_dir}/changelog.Debian.gz
        DESTINATION ${JT6_DOC_FOLDER})
# lintian's overrides, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/res/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${JT6_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A sound effect board for live streamers: 61 built-in effects on five tabs
(Host, MC, Humor, Human, Living), played with a click or a global hotkey, with
volume, a progress bar and a stop button. It stays in the system tray while
you stream.

From a sound's context menu it loads that sound into key A, B or C of a
connected VELKOR JT6 over USB HID. A udev rule gives the user at the seat
access to the device, without root or group membership.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The audio engine loads these with dlopen, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, libpulse0, libsndfile1, libsoxr0, libebur128-1")
# The program is stripped into the package; its debug information goes to
# velkor-jt6-dbgsym (/usr/lib/debug/.build-id), where gdb finds it.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/Jt6DebugPackage.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/res/desktop/postinst ${PROJECT_SOURCE_DIR}/res/desktop/postrm
    ${packaging_dir}/control/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
