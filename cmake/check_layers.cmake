# Fails when a file of one layer includes a header of a layer above it.
#   cmake -DVP_SOURCE_DIR=<source dir> [-DVP_LAYER_EXCEPTIONS=...] -P cmake/check_layers.cmake
#
# Layers, bottom up; a folder may include its own headers and those of the
# folders before it in this list.
set(VP_LAYERS platform text data diskscan chart app)

# Includes that still run up a layer, each as "file:header".  The disk scan
# still draws its views and waits for keys through app/ and chart/; when that
# has moved to app/, this list is emptied (and the matching line in
# diskscan/CMakeLists.txt goes), so any such include fails the build.  The
# check's own test hands it a list of its own.
if(NOT DEFINED VP_LAYER_EXCEPTIONS)
  set(VP_LAYER_EXCEPTIONS
    diskscan/directory_walk.cpp:app/key_loop.h
    diskscan/scan_screens.cpp:app/chart_scene.h
    diskscan/scan_screens.cpp:app/key_loop.h
    diskscan/scan_screens.cpp:app/program.h
    diskscan/scan_screens.cpp:app/program_end.h
    diskscan/scan_screens.cpp:app/view_state.h
    diskscan/scan_screens.cpp:chart/chart_driver.h
    diskscan/scan_screens.cpp:chart/plot_layout.h
    diskscan/usage_tables.cpp:app/program.h)
endif()

if(NOT VP_SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake: set VP_SOURCE_DIR")
endif()
get_filename_component(VP_SOURCE_DIR "${VP_SOURCE_DIR}" ABSOLUTE)

set(faults "")
set(allowed "")
set(used_exceptions "")
foreach(layer ${VP_LAYERS})
  list(APPEND allowed ${layer})
  file(GLOB files RELATIVE ${VP_SOURCE_DIR} ${VP_SOURCE_DIR}/${layer}/*.h ${VP_SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${VP_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" folder "${header}")
      list(FIND VP_LAYERS "${folder}" known)
      if(known EQUAL -1)
        continue()
      endif()
      list(FIND allowed "${folder}" below)
      if(NOT below EQUAL -1)
        continue()
      endif()
      list(FIND VP_LAYER_EXCEPTIONS "${file}:${header}" excepted)
      if(NOT excepted EQUAL -1)
        list(APPEND used_exceptions "${file}:${header}")
        continue()
      endif()
      list(APPEND faults "${file} includes ${header}, from the ${folder} layer above ${layer}")
    endforeach()
  endforeach()
endforeach()

# An exception that no file needs any more is removed, so the list never
# allows more than it must.
foreach(exception ${VP_LAYER_EXCEPTIONS})
  list(FIND used_exceptions "${exception}" used)
  if(used EQUAL -1)
    list(APPEND faults "VP_LAYER_EXCEPTIONS lists ${exception}, which no file includes any more: remove it")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run up a layer (layers bottom up: ${VP_LAYERS}):\n  ${text}")
endif()
