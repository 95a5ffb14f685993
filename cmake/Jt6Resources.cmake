# Embeds files in the executable as resources addressed by type and name.
#
#   jt6_add_resource_pack(<target> PACK <identifier>
#                         ENTRIES <TYPE> <NAME> <file> [<TYPE> <NAME> <file> ...])
#
# Makes a static library <target> that holds the files' bytes in read-only data
# (assembled with .incbin, so nothing is copied at start-up) and a table of them.
# The generated header "<identifier>Pack.h" declares
#     SOUI::ResourcePack jt6pack_<identifier>();
# which returns that table (see platform/core/ResourcePack.h). Files may be
# outputs of custom commands of the same directory.
function(jt6_add_resource_pack target)
  cmake_parse_arguments(PARSE_ARGV 1 RES "" "PACK" "ENTRIES")
  if(NOT RES_PACK)
    message(FATAL_ERROR "jt6_add_resource_pack(${target}): PACK is required")
  endif()
  list(LENGTH RES_ENTRIES n)
  math(EXPR rem "${n} % 3")
  if(NOT rem EQUAL 0 OR n EQUAL 0)
    message(FATAL_ERROR "jt6_add_resource_pack(${target}): ENTRIES takes triples TYPE NAME FILE")
  endif()
  math(EXPR last "${n} / 3 - 1")

  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_gen)
  set(asm ${gen_dir}/${RES_PACK}_data.S)
  set(cpp ${gen_dir}/${RES_PACK}_table.cpp)
  set(hdr ${gen_dir}/${RES_PACK}Pack.h)

  set(asm_text "    .section .rodata.jt6res_${RES_PACK},\"a\"\n")
  set(decls "")
  set(rows "")
  set(files "")
  foreach(i RANGE ${last})
    math(EXPR t "${i} * 3")
    math(EXPR nm "${i} * 3 + 1")
    math(EXPR f "${i} * 3 + 2")
    list(GET RES_ENTRIES ${t} type)
    list(GET RES_ENTRIES ${nm} name)
    list(GET RES_ENTRIES ${f} file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files "${file}")
    set(sym jt6res_${RES_PACK}_${i})
    string(APPEND asm_text
      "    .balign 16\n    .global ${sym}_begin\n${sym}_begin:\n    .incbin \"${file}\"\n"
      "    .global ${sym}_end\n${sym}_end:\n    .byte 0\n")
    string(APPEND decls "extern const unsigned char ${sym}_begin[];\nextern const unsigned char ${sym}_end[];\n")
    string(APPEND rows "    {\"${type}\", \"${name}\", ${sym}_begin, static_cast<std::size_t>(${sym}_end - ${sym}_begin)},\n")
  endforeach()
  string(APPEND asm_text "    .section .note.GNU-stack,\"\",@progbits\n")

  file(GENERATE OUTPUT ${asm} CONTENT "${asm_text}")
  file(GENERATE OUTPUT ${hdr} CONTENT
"#pragma once
#include \"platform/core/ResourcePack.h\"

// The resources of the ${RES_PACK} pack, embedded in the executable.
SOUI::ResourcePack jt6pack_${RES_PACK}();
")
  file(GENERATE OUTPUT ${cpp} CONTENT
"#include \"${RES_PACK}Pack.h\"

#include <cstddef>

extern \"C\" {
${decls}}

namespace {
const SOUI::ResourceEntry kEntries[] = {
${rows}};
}

SOUI::ResourcePack jt6pack_${RES_PACK}()
{
    return SOUI::ResourcePack{kEntries, sizeof(kEntries) / sizeof(kEntries[0])};
}
")
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS "${files}")
  add_library(${target} STATIC ${asm} ${cpp})
  target_include_directories(${target} PUBLIC ${gen_dir} ${PROJECT_SOURCE_DIR})
endfunction()
