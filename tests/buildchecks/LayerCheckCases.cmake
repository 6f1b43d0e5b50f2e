# Runs the layers' check (cmake/CheckLayerIncludes.cmake) on small trees of a few files and
# holds it to what it must say: a header of the services that is neither named a seam nor
# includes services/ProvidersOnly.h, and a screen that includes another area's screens
# (past the exceptions the check names), fail the check and are named; the rest passes.
#   cmake -DCHECK=<CheckLayerIncludes.cmake> -DWORK=<scratch folder> -P LayerCheckCases.cmake
set(failures "")

# layer_case(<name> <layer> <expected> <file>=<text>...): <expected> is "passes", or the
# words the check must say beside the first file's path. "|" in a text starts a new line (no ";": it parts the list).
function(layer_case name layer expected)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(first "")
  foreach(spec IN LISTS ARGN)
    string(FIND "${spec}" "=" at)
    string(SUBSTRING "${spec}" 0 ${at} file)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${spec}" ${from} -1 text)
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE "${root}/src/${layer}/${file}" "${text}\n")
    if(NOT first)
      set(first "${file}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} "-DSOURCE_DIR=${root}/src" "-DSTAMP=${root}/checked"
                  -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(why "")
  if(expected STREQUAL "passes")
    if(NOT result EQUAL 0)
      set(why "failed the check:\n${said}")
    endif()
  elseif(result EQUAL 0)
    set(why "passed the check")
  elseif(NOT said MATCHES "${layer}/${first}")
    set(why "failed without naming ${layer}/${first}:\n${said}")
  elseif(NOT said MATCHES "${expected}")
    set(why "failed without saying \"${expected}\":\n${said}")
  endif()
  if(why)
    set(failures "${failures}  ${name}: ${why}\n" PARENT_SCOPE)
  endif()
endfunction()

set(guard "#pragma once|#include \"services/ProvidersOnly.h\"")
# The services: each header is for the providers alone unless it is named a seam.
layer_case(service_left_open services "could include"
  "api/ApiLabelCalls.h=#pragma once|#include \"services/api/ApiRequest.h\"" "ProvidersOnly.h=#error")
layer_case(service_guard_in_a_comment services "could include"
  "Mailer.h=#pragma once|// #include \"services/ProvidersOnly.h\"|class Mailer")
layer_case(service_guarded services passes "api/ApiLabelCalls.h=${guard}" "NetworkIo.h=${guard}")
layer_case(seams_left_open services passes "Clock.h=#pragma once" "FileDialogs.h=#pragma once"
  "UnconfirmedPayments.h=#pragma once" "Tool.cpp=int tool() { return 1 }")

# The areas of screens/.
set(page "void showPage() {}")
layer_case(page_includes_another_area screens "area invoices from the area reports"
  "reports/ReportSheet.cpp=#include \"screens/reports/ReportSheet.h\"|#include \"screens/invoices/InvoicesScreen.h\"|#include \"screens/invoices/ReceiptPreviewDialog.h\"|${page}")
layer_case(page_includes_another_area_angled screens "area bookings from the area checkout"
  "checkout/Review.h=#pragma once|#  include <screens/bookings/BookingCard.h>")
layer_case(settings_include_the_messaging_tab screens passes
  "settings/LabSettingsScreen.cpp=#include \"screens/messaging/WhatsAppSettingsTab.h\"|${page}")
layer_case(settings_include_another_messaging_page screens "area messaging from the area settings"
  "settings/LabSettingsScreen.cpp=#include \"screens/messaging/WhatsAppConnectScreen.h\"|${page}")
layer_case(directories_built_on_the_directory screens passes
  "doctors/DoctorsScreen.h=#pragma once|#include \"screens/directory/DirectoryScreen.h\""
  "patients/PatientsDirectoryScreen.cpp=#include \"screens/directory/DirectoryFrame.h\"|${page}")
layer_case(directory_includes_doctors screens "area doctors from the area directory"
  "directory/DirectoryScreen.cpp=#include \"screens/doctors/DoctorFormSheet.h\"|${page}")
layer_case(page_within_its_area screens passes
  "reports/ReportsScreen.cpp=#include \"screens/reports/ReportSheet.h\"|#include \"widgets/list/ListPage.h\"|${page}")

if(failures)
  message(FATAL_ERROR "The layers' check is wrong:\n${failures}")
endif()
