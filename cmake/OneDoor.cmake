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
# provider. The compiler holds it: those layers are compiled with QUILLON_ABOVE_PROVIDERS,
# and every header of src/services/ that they may not see includes services/ProvidersOnly.h,
# which then stops the compile (an include of ApiService.h by any spelling, a provider's
# header that brings it in, the transport NetworkIo). The services they may include are
# these seams, none of which sends to the server: the clock, the file dialogs, documents
# opened or printed, pictures fetched (ImageLoader, past ApiService: no credentials) and
# picked for upload, the payments in doubt, the store of settings, the one-instance lock,
# the messaging bridge's start, and the messaging rules.
set(QUILLON_SEAMS_ABOVE_PROVIDERS Clock.h DocumentHandler.h FileDialogs.h ImageLoader.h ImageUpload.h
  InstanceLock.h StorageService.h UnconfirmedPayments.h WhatsAppBridgeService.h WhatsAppMessageRules.h)
# quillon_services_left_open(<out> <services folder> <file>...): the headers of the services
# that are neither a seam above nor include services/ProvidersOnly.h, each as
# "  services/<path>\n".
function(quillon_services_left_open out folder)
  set(found "")
  foreach(file IN LISTS ARGN)
    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH inside "${folder}" "${file}")
    if(inside IN_LIST QUILLON_SEAMS_ABOVE_PROVIDERS OR inside STREQUAL "ProvidersOnly.h")
      continue()
    endif()
    file(STRINGS "${file}" guard REGEX "^#include \"services/ProvidersOnly\\.h\"")
    if(NOT guard)
      string(APPEND found "  services/${inside}\n")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
