# Fails when a source file includes a header of a layer that it must not
# depend on. Run as a test: cmake -DSOURCE_DIR=<root> -P CheckLayering.cmake
#
# The library's subsystems depend one way, each only on those before it:
# geometry <- model <- grid <- search <- engine. The tools around the library
# sit above it: check reads the engine, cli builds on check, the Python
# module on cli, and the demo window on the engine alone. An include that runs back up this order is
# caught here, before the next change builds on it. The library itself
# includes nothing but the standard library's headers (no folder, no .h).

cmake_minimum_required(VERSION 3.25)

set(allowed_geometry varnest/geometry)
set(allowed_model varnest/geometry varnest/model)
set(allowed_grid varnest/geometry varnest/model varnest/grid)
set(allowed_search varnest/geometry varnest/model varnest/grid varnest/search)
set(allowed_engine varnest/geometry varnest/model varnest/grid varnest/search varnest/engine)
set(allowed_check ${allowed_engine} check)
set(allowed_cli ${allowed_check} cli)
set(allowed_python ${allowed_cli} python)
set(allowed_demo ${allowed_engine} demo)

set(library geometry model grid search engine)
set(violations "")
foreach(folder ${library} check cli python demo)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    if(folder IN_LIST library)
      file(STRINGS ${source} system_includes REGEX "^#include <[^>]*[./][^>]*>")
      foreach(line ${system_includes})
        file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
        string(APPEND violations "  ${where}: ${line} (not a standard header)\n")
      endforeach()
    endif()
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      # The layer is the header's folder: varnest/<subsystem> or a tool's.
      if(header MATCHES "^varnest/[a-z_]+/")
        string(REGEX REPLACE "^(varnest/[a-z_]+)/.*" "\\1" layer "${header}")
      elseif(header MATCHES "^[a-z_]+/")
        string(REGEX REPLACE "^([a-z_]+)/.*" "\\1" layer "${header}")
      else()
        set(layer "")  # a header of the same folder, by its bare name
      endif()
      if(layer STREQUAL "" OR layer IN_LIST allowed_${folder})
        continue()
      endif()
      file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
      string(APPEND violations "  ${where}: ${header}\n")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the layering:\n${violations}")
endif()
