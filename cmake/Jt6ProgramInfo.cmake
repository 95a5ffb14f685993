# What the code knows of its own build and installation: the interface library
# jt6_program_info and its generated header "ProgramInfo.h" (the program's name
# and version from project(), the system configuration folder of the install
# prefix). The string table, the AppStream metainfo, the manual page and the
# package take the same version (res/ui, Jt6Packaging).
include(GNUInstallDirs)
set(JT6_CONFIG_FOLDER ${CMAKE_INSTALL_FULL_SYSCONFDIR}/${PROJECT_NAME})
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramInfo.h.in ${PROJECT_BINARY_DIR}/program_info/ProgramInfo.h @ONLY)
add_library(jt6_program_info INTERFACE)
target_include_directories(jt6_program_info INTERFACE ${PROJECT_BINARY_DIR}/program_info)
