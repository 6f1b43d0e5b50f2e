# Fails when two of the given files that are compiled in batches define one file-local name
# (FileLocalNames.cmake).
#   cmake -DROOT=<project> -DFILES=<file>,<file>... -DSTAMP=<file> -P CheckFileLocalNames.cmake
include(${CMAKE_CURRENT_LIST_DIR}/FileLocalNames.cmake)
string(REPLACE "," ";" files "${FILES}")
quillon_file_local_clashes(clashes "${ROOT}" ${files})
if(clashes)
  message(FATAL_ERROR "File-local names defined in more than one file compiled in batches: "
    "each needs a name of its own (after its file's subject):\n${clashes}")
endif()
file(WRITE "${STAMP}" "")
