# The layers of the program and the checks that keep dependencies pointing
# down. Used at configure time (CMakeLists.txt) and by the test
# deps_layers (tests/deps), which runs tests/deps/CheckLayers.cmake.
#
# A layer may include headers of its own layer, of layers of the same rank
# and of lower ranks; never of a higher rank:
#
#   rank  layer      sources
#   0     core       platform/core
#   1     os         platform/os
#   1     audio      platform/audio
#   1     hid        HidDevice (the device link), but for the transfer window
#   2     ui         platform/ui (the toolkit; qt/ is its native backend)
#   3     transfer   HidDevice/KeyLoad/SendWindow.*, LoadSoundIntoKey.*
#   4     controls   controls
#   4     board      board
#   5     app        app
#
# Native headers (Qt, xcb, X11, libpulse, SDL, libsndfile, libudev,
# fontconfig) are included only under platform/; tests/, bench/ and tools/
# may use them too. Files outside the layers (tests, benchmarks, tools,
# resources) are not ranked.

set(JT6_LAYER_RANK_core 0)
set(JT6_LAYER_RANK_os 1)
set(JT6_LAYER_RANK_audio 1)
set(JT6_LAYER_RANK_hid 1)
set(JT6_LAYER_RANK_ui 2)
set(JT6_LAYER_RANK_transfer 3)
set(JT6_LAYER_RANK_controls 4)
set(JT6_LAYER_RANK_board 4)
set(JT6_LAYER_RANK_app 5)

# The library of each layer, for the link check.
set(JT6_LAYER_TARGETS
  core:jt6_core os:jt6_os audio:jt6_audio hid:jt6_hid ui:jt6_ui transfer:jt6_hid_transfer
  controls:jt6_controls board:jt6_board app:jt6_app)

# Include paths of native headers, as written between < and >.
set(JT6_NATIVE_HEADER_REGEX
  "^(Qt[A-Za-z0-9]*/|Q[A-Z][A-Za-z0-9]*(\\.h)?$|q[a-z0-9_]+\\.h$|xcb/|X11/|pulse/|libpulse|SDL2?/|SDL[._]|sndfile|libudev|fontconfig/)")
# Where native headers may be included.
set(JT6_NATIVE_ALLOWED_REGEX "^(platform|tests|bench|tools)/")

# The layer of a path relative to the top of the tree, or "" when unranked.
function(jt6_layer_of path out)
  set(layer "")
  if(path MATCHES "^platform/core/")
    set(layer core)
  elseif(path MATCHES "^platform/os/")
    set(layer os)
  elseif(path MATCHES "^platform/audio/")
    set(layer audio)
  elseif(path MATCHES "^platform/ui/")
    set(layer ui)
  elseif(path MATCHES "^HidDevice/KeyLoad/(SendWindow|LoadSoundIntoKey)\\.")
    set(layer transfer)
  elseif(path MATCHES "^HidDevice/")
    set(layer hid)
  elseif(path MATCHES "^controls/")
    set(layer controls)
  elseif(path MATCHES "^board/")
    set(layer board)
  elseif(path MATCHES "^app/")
    set(layer app)
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The C and C++ sources of the tree: git's tracked and new (not ignored)
# files, or every source file outside build/ when the tree is no checkout.
function(jt6_tree_sources source_dir out)
  find_program(JT6_GIT git)
  set(files "")
  set(result 1)
  if(JT6_GIT)
    execute_process(COMMAND ${JT6_GIT} -C ${source_dir} ls-files --cached --others --exclude-standard
                    OUTPUT_VARIABLE listed RESULT_VARIABLE result ERROR_QUIET)
  endif()
  if(result EQUAL 0)
    string(STRIP "${listed}" listed)
    string(REPLACE "\n" ";" files "${listed}")
  else()
    file(GLOB_RECURSE files RELATIVE ${source_dir} ${source_dir}/*)
    list(FILTER files EXCLUDE REGEX "^build/")
  endif()
  list(FILTER files INCLUDE REGEX "\\.(h|hpp|c|cc|cpp)$")
  set(existing "")
  foreach(file IN LISTS files)
    if(EXISTS ${source_dir}/${file})
      list(APPEND existing ${file})
    endif()
  endforeach()
  set(${out} "${existing}" PARENT_SCOPE)
endfunction()

# Every include that breaks the layering, one "file:line: reason" each.
function(jt6_check_includes source_dir out)
  jt6_tree_sources(${source_dir} files)
  set(violations "")
  foreach(file IN LISTS files)
    jt6_layer_of(${file} layer)
    set(native_allowed FALSE)
    if(file MATCHES "${JT6_NATIVE_ALLOWED_REGEX}")
      set(native_allowed TRUE)
    endif()
    if(NOT layer AND native_allowed)
      continue() # tests, benchmarks and tools: nothing to check
    endif()
    file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(bracket STREQUAL "<")
        if(NOT native_allowed AND header MATCHES "${JT6_NATIVE_HEADER_REGEX}")
          list(APPEND violations "${file}: native header <${header}> outside platform/")
        endif()
        continue()
      endif()
      if(NOT layer)
        continue()
      endif()
      jt6_layer_of(${header} included)
      if(included AND JT6_LAYER_RANK_${included} GREATER JT6_LAYER_RANK_${layer})
        list(APPEND violations "${file}: ${layer} includes \"${header}\" of the higher layer ${included}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${violations}" PARENT_SCOPE)
endfunction()

# Every library of a layer that links (directly or through others) the
# library of a higher layer. Call after every library is defined.
function(jt6_check_links out)
  set(violations "")
  foreach(entry IN LISTS JT6_LAYER_TARGETS)
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 layer)
    list(GET pair 1 target)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(seen "")
    set(pending ${target})
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen OR NOT TARGET ${current})
        continue()
      endif()
      list(APPEND seen ${current})
      get_target_property(links ${current} LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    endwhile()
    foreach(other_entry IN LISTS JT6_LAYER_TARGETS)
      string(REPLACE ":" ";" other_pair ${other_entry})
      list(GET other_pair 0 other_layer)
      list(GET other_pair 1 other_target)
      if(other_target IN_LIST seen AND JT6_LAYER_RANK_${other_layer} GREATER JT6_LAYER_RANK_${layer})
        list(APPEND violations "${target} (${layer}) links ${other_target} of the higher layer ${other_layer}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${violations}" PARENT_SCOPE)
endfunction()
