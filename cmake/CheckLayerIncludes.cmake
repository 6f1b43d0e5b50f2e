# Fails the build when a file of one layer of src/ reaches a folder it may not see.
# The include roots already refuse `#include "screens/…"` from a widget; a path that climbs
# out of its folder (`#include "../screens/…"`) is found from the file's own folder and
# would pass them, and where the file system makes no links every layer sees the whole tree.
# So: no include path climbs with "..", and none names a layer above the file's own.
# Nor does a file name a call class past ApiService, the one door to the server, nor does a
# file above the providers reach ApiService at all (OneDoor.cmake),
# nor do two files that the layer compiles in batches define one file-local name
# (FileLocalNames.cmake); EXCLUDE is a regex of the files compiled apart from the batches.
#   cmake -DLAYER=<name> -DSOURCE_DIR=<src> -DSTAMP=<file> [-DEXCLUDE=<regex>] -P CheckLayerIncludes.cmake
set(order config models services providers widgets frame screens app)
list(FIND order "${LAYER}" own)
if(own LESS 0)
  message(FATAL_ERROR "Unknown layer ${LAYER}")
endif()
file(GLOB_RECURSE files "${SOURCE_DIR}/${LAYER}/*.cpp" "${SOURCE_DIR}/${LAYER}/*.h")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
    set(why "")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      set(why "climbs out of its folder")
    else()
      string(REGEX MATCH "^[^/]+" first "${path}")
      list(FIND order "${first}" other)
      if(other GREATER own AND path MATCHES "/")
        set(why "reaches the layer ${first}, above ${LAYER}")
      endif()
    endif()
    if(why)
      file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${file}")
      string(APPEND found "  ${shown}: #include \"${path}\" ${why}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes that break the layers of src/:\n${found}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/OneDoor.cmake)
quillon_calls_past_the_door(past "${SOURCE_DIR}/.." ${files})
if(past)
  message(FATAL_ERROR "Calls named past ApiService, the one door to the server:\n${past}")
endif()
list(FIND order providers providers_at)
if(own GREATER providers_at)
  quillon_server_past_providers(around "${SOURCE_DIR}/.." ${files})
  if(around)
    message(FATAL_ERROR "Above the providers the server is reached through a provider (src/providers/), "
      "never through ApiService or the headers of its calls:\n${around}")
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/FileLocalNames.cmake)
set(batched ${files})
if(EXCLUDE)
  list(FILTER batched EXCLUDE REGEX "${EXCLUDE}")
endif()
quillon_file_local_clashes(clashes "${SOURCE_DIR}/.." ${batched})
if(clashes)
  message(FATAL_ERROR "File-local names defined in more than one file of the ${LAYER} layer: the "
    "files are compiled in batches, so each needs a name of its own (after its file's subject), "
    "or one shared helper in a layer's header:\n${clashes}")
endif()
file(WRITE "${STAMP}" "")
