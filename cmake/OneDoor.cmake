# The server is reached through ApiService alone: the call classes of src/services/api/ are
# its private parts, and only they (and ApiService.h, which opens them) name each other.
# quillon_calls_past_the_door(<out> <root> <file>...): the lines of the files that name a
# call class ("ApiCatalogCalls::", "ApiRequest::"), each as "  <path>: <line>\n", paths
# shown from <root>. With QUILLON_TRANSPORT_OPEN set, the transport (ApiRequest) may be
# named: tests and benchmarks test it or send a plain request beside the client's; the
# calls stay behind ApiService there too.
function(quillon_calls_past_the_door out root)
  set(found "")
  set(named "(Api[A-Za-z]+Calls|ApiRequest)::")
  if(QUILLON_TRANSPORT_OPEN)
    set(named "Api[A-Za-z]+Calls::")
  endif()
  foreach(file IN LISTS ARGN)
    if(file MATCHES "/src/services/api/" OR file MATCHES "/src/services/ApiService\\.h$")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "${named}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${root}" "${file}")
      string(STRIP "${line}" line)
      string(APPEND found "  ${shown}: ${line}\n")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Above the providers (widgets, frame, screens, app) the server is reached through a
# provider, never through ApiService: no file there includes ApiService.h or a header of
# services/api/ other than the answers that providers hand up (ApiAnswer.h, ApiResult.h,
# BookingOutcome.h), nor names ApiService (a provider's header may bring it in).
# quillon_server_past_providers(<out> <root> <file>...): the offending lines, each as
# "  <path>: <line>\n", paths shown from <root>.
function(quillon_server_past_providers out root)
  set(found "")
  set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(answers "^services/api/(ApiAnswer|ApiResult|BookingOutcome)\\.h$")
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" lines REGEX "${include_line}services/|ApiService::")
    foreach(line IN LISTS lines)
      set(refused FALSE)
      if(line MATCHES "${include_line}")
        string(REGEX REPLACE "${include_line}([^>\"]*)[>\"].*$" "\\1" path "${line}")
        if((path STREQUAL "services/ApiService.h" OR path MATCHES "^services/api/") AND NOT path MATCHES "${answers}")
          set(refused TRUE)
        endif()
      else()
        # A comment may name the call it stands for.
        string(REGEX REPLACE "//.*$" "" spoken "${line}")
        if(spoken MATCHES "ApiService::")
          set(refused TRUE)
        endif()
      endif()
      if(refused)
        file(RELATIVE_PATH shown "${root}" "${file}")
        string(STRIP "${line}" line)
        string(APPEND found "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
