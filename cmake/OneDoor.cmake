# The server is reached through ApiService alone: the call classes of src/services/api/ are
# its private parts, and only they (and ApiService.h, which opens them) name each other.
# quillon_calls_past_the_door(<out> <root> <file>...): the lines of the files that name a
# call class ("ApiCatalogCalls::", "ApiRequest::"), each as "  <path>: <line>\n", paths
# shown from <root>.
function(quillon_calls_past_the_door out root)
  set(found "")
  foreach(file IN LISTS ARGN)
    if(file MATCHES "/src/services/api/" OR file MATCHES "/src/services/ApiService\\.h$")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "(Api[A-Za-z]+Calls|ApiRequest)::")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${root}" "${file}")
      string(STRIP "${line}" line)
      string(APPEND found "  ${shown}: ${line}\n")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
