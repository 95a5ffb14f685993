# Run by CPack once the packages are built (CPACK_POST_BUILD_SCRIPTS): puts the
# debug symbol package (velkor-jt6-dbgsym) in order. CPack 3.25 writes its
# md5sums with the paths of its build folder, leaves the debug files
# executable and gives the package no documentation folder. This rebuilds it
# with sums of the packaged paths, debug files of mode 0644 and, as Debian's
# own -dbgsym packages have, /usr/share/doc/<name>-dbgsym linked to the folder
# of the package it belongs to (its copyright and changelog).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "/([^/_]+)-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(root ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-rebuild)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE debug_files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
  list(SORT debug_files)
  set(sums "")
  foreach(path IN LISTS debug_files)
    file(CHMOD ${root}/${path} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${root}/${path} sum)
    string(APPEND sums "${sum}  ${path}\n")
  endforeach()
  file(WRITE ${root}/DEBIAN/md5sums "${sums}")

  file(MAKE_DIRECTORY ${root}/usr/share/doc)
  file(CREATE_LINK ${name} ${root}/usr/share/doc/${name}-dbgsym SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${root} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${root})
endforeach()
