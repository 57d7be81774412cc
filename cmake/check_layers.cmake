# Fails when a file includes a header of a layer that its own does not build
# on, above it or beside it.
#   cmake -DVP_SOURCE_DIR=<source dir> [-DVP_LAYER_EXCEPTIONS=...] -P cmake/check_layers.cmake
#
# The layers: platform at the bottom; text, data and diskscan side by side
# above it, none of which includes another; chart above those three; app on
# top.  A folder may include its own headers and those of the layers it
# builds on (VP_BUILDS_ON_<layer>).
#
# The tests of a layer, tests/<layer>/, are held to their layer's rule.
# They may include the test helpers of their own folder and those of
# tests/support/, the helpers that the tests of several layers share; a
# helper of tests/support/ is held, include by include, to the rule of every
# layer whose tests include it.  The layers' own code includes no test
# helper.
cmake_minimum_required(VERSION 3.20)

set(VP_LAYERS platform text data diskscan chart app)
set(VP_BUILDS_ON_platform "")
set(VP_BUILDS_ON_text platform)
set(VP_BUILDS_ON_data platform)
set(VP_BUILDS_ON_diskscan platform)
set(VP_BUILDS_ON_chart text data diskscan platform)
set(VP_BUILDS_ON_app chart text data diskscan platform)

# Includes that may break the rule, each as "file:header".  None are left:
# the check's own test hands it a list of its own.
if(NOT DEFINED VP_LAYER_EXCEPTIONS)
  set(VP_LAYER_EXCEPTIONS "")
endif()

if(NOT VP_SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake: set VP_SOURCE_DIR")
endif()
get_filename_component(VP_SOURCE_DIR "${VP_SOURCE_DIR}" ABSOLUTE)

set_property(GLOBAL PROPERTY VP_FAULTS "")
set_property(GLOBAL PROPERTY VP_USED_EXCEPTIONS "")

# The headers that `file` includes in quotes, in order.
function(vp_quoted_includes file out)
  file(STRINGS ${VP_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\"")
  set(headers "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    list(APPEND headers "${header}")
  endforeach()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# Holds the includes of `file` to the rule of `layer`.  `reached` tells how
# the file was reached: empty for a file of the layer's own folders, or
# "tests/data/a.cpp includes tests/support/b.h, which" for a helper;
# `followed` lists the helpers already followed from the same file.
function(vp_check_includes layer file reached followed)
  get_filename_component(folder_of_file ${file} DIRECTORY)
  if(reached STREQUAL "")
    set(who "${file}")
  else()
    set(who "${reached}")
  endif()
  vp_quoted_includes(${file} headers)
  foreach(header ${headers})
    # A shared helper may name another one by its file name alone.
    if(folder_of_file STREQUAL "tests/support" AND NOT header MATCHES "/")
      set(header "tests/support/${header}")
    endif()
    if(header MATCHES "^tests/")
      string(REGEX MATCH "^tests/[^/]+" helper_folder "${header}")
      if(NOT folder_of_file MATCHES "^tests/")
        set_property(GLOBAL APPEND PROPERTY VP_FAULTS
          "${who} includes ${header}: the code of a layer includes no test helper")
      elseif(NOT helper_folder STREQUAL folder_of_file AND NOT helper_folder STREQUAL "tests/support")
        set_property(GLOBAL APPEND PROPERTY VP_FAULTS
          "${who} includes ${header}, a helper of other tests: a helper that the tests of several layers share goes in tests/support/")
      elseif(helper_folder STREQUAL "tests/support" AND EXISTS ${VP_SOURCE_DIR}/${header})
        if(NOT header IN_LIST followed)
          list(APPEND followed ${header})
          vp_check_includes(${layer} ${header} "${who} includes ${header}, which" "${followed}")
        endif()
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" folder "${header}")
    if(NOT folder IN_LIST VP_LAYERS OR folder STREQUAL layer OR folder IN_LIST VP_BUILDS_ON_${layer})
      continue()
    endif()
    if("${file}:${header}" IN_LIST VP_LAYER_EXCEPTIONS)
      set_property(GLOBAL APPEND PROPERTY VP_USED_EXCEPTIONS "${file}:${header}")
      continue()
    endif()
    if(layer IN_LIST VP_BUILDS_ON_${folder})
      set(place above)
    else()
      set(place beside)
    endif()
    set_property(GLOBAL APPEND PROPERTY VP_FAULTS "${who} includes ${header}, from the ${folder} layer ${place} ${layer}")
  endforeach()
endfunction()

foreach(layer ${VP_LAYERS})
  file(GLOB files RELATIVE ${VP_SOURCE_DIR}
    ${VP_SOURCE_DIR}/${layer}/*.h ${VP_SOURCE_DIR}/${layer}/*.cpp
    ${VP_SOURCE_DIR}/tests/${layer}/*.h ${VP_SOURCE_DIR}/tests/${layer}/*.cpp)
  foreach(file ${files})
    vp_check_includes(${layer} ${file} "" "")
  endforeach()
endforeach()
# The shared helpers on their own: what they include of the layers is held
# to the rule of the tests that include them, above; of the helpers, only
# other shared ones.
file(GLOB helpers RELATIVE ${VP_SOURCE_DIR} ${VP_SOURCE_DIR}/tests/support/*.h)
foreach(helper ${helpers})
  vp_check_includes(app ${helper} "" "")
endforeach()

get_property(faults GLOBAL PROPERTY VP_FAULTS)
get_property(used_exceptions GLOBAL PROPERTY VP_USED_EXCEPTIONS)
# An exception that no file needs any more is removed, so the list never
# allows more than it must.
foreach(exception ${VP_LAYER_EXCEPTIONS})
  if(NOT exception IN_LIST used_exceptions)
    list(APPEND faults "VP_LAYER_EXCEPTIONS lists ${exception}, which no file includes any more: remove it")
  endif()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the layers (platform at the bottom; text, data and diskscan beside one another above it; chart; app):\n  ${text}")
endif()
