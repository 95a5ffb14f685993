# cmake -DSOURCE_DIR=<top of the tree> -P CheckLayers.cmake
#
# Fails, listing every offending include, when a source file includes a
# header of a higher layer or a native header outside platform/ (the table
# is in cmake/Jt6Layers.cmake).
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
include(${SOURCE_DIR}/cmake/Jt6Layers.cmake)
jt6_tree_sources(${SOURCE_DIR} files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
jt6_check_includes(${SOURCE_DIR} violations)
if(violations)
  list(LENGTH violations n)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "${n} include(s) break the layering:\n  ${listed}")
endif()
message(STATUS "layering holds in ${count} source files")
