# Runs the layers' check (cmake/CheckLayerIncludes.cmake) on small trees of one file each
# and holds it to what it must say: a file above the providers that includes ApiService.h or
# a call header, or names ApiService, fails the check and is named; a file that goes through
# a provider passes, and so does a provider that includes ApiService.h.
#   cmake -DCHECK=<CheckLayerIncludes.cmake> -DWORK=<scratch folder> -P ServerAboveProviders.cmake
set(failures "")

# door_case(<name> <layer> <file under the layer> <text of the file> refused|passes)
function(door_case name layer file text expected)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/${layer}/${file}" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} "-DSOURCE_DIR=${root}/src" "-DSTAMP=${root}/checked"
                  -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(why "")
  if(expected STREQUAL "refused")
    if(result EQUAL 0)
      set(why "passed the check")
    elseif(NOT said MATCHES "src/${layer}/${file}: ")
      set(why "failed without naming src/${layer}/${file}:\n${said}")
    elseif(NOT said MATCHES "through a provider")
      set(why "failed for another reason:\n${said}")
    endif()
  elseif(NOT result EQUAL 0)
    set(why "failed the check:\n${said}")
  endif()
  if(why)
    set(failures "${failures}  ${name}: ${why}\n" PARENT_SCOPE)
  endif()
endfunction()

set(page "\nvoid showPage() {}\n")
door_case(screen_includes_door screens "invoices/PaySheet.cpp"
  "#include \"screens/invoices/PaySheet.h\"\n#include \"services/ApiService.h\"\n${page}" refused)
door_case(widget_includes_call_header widgets "Receipt.h"
  "#pragma once\n#include \"services/api/ApiInvoiceCalls.h\"\n" refused)
door_case(frame_includes_plumbing frame "Shell.cpp"
  "#  include <services/api/ApiRequest.h>\n${page}" refused)
door_case(app_includes_door app "Start.cpp" "#include \"services/ApiService.h\"\n${page}" refused)
door_case(screen_names_door screens "reports/Mail.cpp"
  "#include \"providers/ReportProvider.h\"\nauto sending = ApiService::sendReportEmail(id, address); // mailed\n" refused)
door_case(screen_through_provider screens "reports/Mail.cpp"
  "#include \"providers/ReportProvider.h\"\n#include \"services/api/ApiAnswer.h\"\n// Once ApiService::sendReportEmail, now the provider's.\nauto sending = ReportProvider::emailReport(id, address);\n" passes)
door_case(widget_reads_answers widgets "Send.cpp"
  "#include \"services/api/ApiResult.h\"\n#include \"services/api/BookingOutcome.h\"\n#include \"services/UnconfirmedPayments.h\"\n${page}" passes)
door_case(provider_includes_door providers "MailProvider.cpp"
  "#include \"services/ApiService.h\"\nauto sending = ApiService::sendReportEmail(id, address);\n" passes)

if(failures)
  message(FATAL_ERROR "The check of the server's way above the providers is wrong:\n${failures}")
endif()
