# Fails the build when a file of one layer of src/ reaches a folder it may not see.
# The include roots already refuse `#include "screens/…"` from a widget; a path that climbs
# out of its folder (`#include "../screens/…"`) is found from the file's own folder and
# would pass them, and where the file system makes no links every layer sees the whole tree.
# So: no include path climbs with "..", and none names a layer above the file's own.
# Nor does a file of one area of screens/ include another area's screens but for the
# exceptions below; nor does a file name a call class past ApiService, the one door to the
# server; nor is a header of the services open to the layers above the providers without
# being named a seam (OneDoor.cmake: the compiler refuses the others there); nor do two
# files that the layer compiles in batches define one file-local name (FileLocalNames.cmake).
# EXCLUDE is a regex of the files compiled apart from the batches.
#   cmake -DLAYER=<name> -DSOURCE_DIR=<src> -DSTAMP=<file> [-DEXCLUDE=<regex>] -P CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.21)
set(order config models services providers widgets frame screens app)
list(FIND order "${LAYER}" own)
if(own LESS 0)
  message(FATAL_ERROR "Unknown layer ${LAYER}")
endif()
file(GLOB_RECURSE files "${SOURCE_DIR}/${LAYER}/*.cpp" "${SOURCE_DIR}/${LAYER}/*.h")
# What a file of one area of screens/ may include of another's: the lab settings page holds
# the messaging area's tab, and the doctors and patients pages are built on the directory's.
set(area_exceptions "settings>messaging/WhatsAppSettingsTab.h" "doctors>directory/" "patients>directory/")
set(found "")
foreach(file IN LISTS files)
  set(area "")
  if(LAYER STREQUAL "screens")
    file(RELATIVE_PATH inside "${SOURCE_DIR}/screens" "${file}")
    if(inside MATCHES "^([^/]+)/")
      set(area "${CMAKE_MATCH_1}")
    endif()
  endif()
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
      elseif(area AND path MATCHES "^screens/([^/]+)/")
        set(reached "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "^screens/" "" inArea "${path}")
        if(NOT reached STREQUAL area)
          set(why "reaches the screens of the area ${reached} from the area ${area}")
          foreach(exception IN LISTS area_exceptions)
            string(REPLACE ">" ";" exception "${exception}")
            list(GET exception 0 from)
            list(GET exception 1 allowed)
            string(FIND "${inArea}" "${allowed}" at)
            if(from STREQUAL area AND at EQUAL 0)
              set(why "")
            endif()
          endforeach()
        endif()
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
if(LAYER STREQUAL "services")
  quillon_services_left_open(open "${SOURCE_DIR}/services" ${files})
  if(open)
    message(FATAL_ERROR "Headers of the services that the layers above the providers could include: "
      "a header for the providers alone includes services/ProvidersOnly.h first; one the pages "
      "may use is named a seam in cmake/OneDoor.cmake:\n${open}")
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
