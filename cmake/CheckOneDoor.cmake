# Fails when a file of the given folders names a call class past ApiService (see OneDoor.cmake);
# the transport itself they may name.
#   cmake -DROOT=<project> -DFOLDERS=tests,bench -P CheckOneDoor.cmake
include(${CMAKE_CURRENT_LIST_DIR}/OneDoor.cmake)
string(REPLACE "," ";" folders "${FOLDERS}")
set(files "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE more "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  list(APPEND files ${more})
endforeach()
set(QUILLON_TRANSPORT_OPEN TRUE)
quillon_calls_past_the_door(found "${ROOT}" ${files})
if(found)
  message(FATAL_ERROR "Calls named past ApiService, the one door to the server:\n${found}")
endif()
