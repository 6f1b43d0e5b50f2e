# The JSON walk of the models layer (models/JsonWalkKernel.h) is compiled once per simdjson
# kernel. simdjson chooses the kernel that finds a text's structure at run time, but its
# on-demand front end, which the walk is built on, comes compiled for the build's baseline
# only: the plain "fallback" kernel on x86-64. Beside that copy the walk gets one for the
# AVX2 kernel ("haswell") where the compiler takes target regions (GCC, Clang) on x86-64 and
# the baseline does not run AVX2 already.
#
# simdjson.h writes its on-demand front end once, over the macro
# SIMDJSON_BUILTIN_IMPLEMENTATION; that part is cut out of the header when the build is
# configured (simdjson_ondemand_copy.h) and compiled again inside the AVX2 kernel's target
# region, under its namespace. A header laid out otherwise leaves the baseline's copy alone.

include(CheckCXXSourceCompiles)

# quillon_walk_kernels(<out-var> <generated-dir>): the kernels to compile the walk for.
function(quillon_walk_kernels out dir)
  set(kernels builtin)
  get_target_property(simdjson_includes simdjson::simdjson INTERFACE_INCLUDE_DIRECTORIES)
  find_file(QUILLON_SIMDJSON_HEADER simdjson.h HINTS ${simdjson_includes} NO_CACHE)
  set(wide_target OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$"
     AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND QUILLON_SIMDJSON_HEADER)
    set(CMAKE_REQUIRED_INCLUDES ${simdjson_includes})
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    check_cxx_source_compiles([[
#include <simdjson.h>
#if !SIMDJSON_IMPLEMENTATION_HASWELL || SIMDJSON_CAN_ALWAYS_RUN_HASWELL
#error "no AVX2 copy wanted"
#endif
#ifndef SIMDJSON_TARGET_HASWELL
#error "no target region"
#endif
int main() { return 0; }
]] QUILLON_WALK_BASELINE_BELOW_AVX2)
    set(wide_target ${QUILLON_WALK_BASELINE_BELOW_AVX2})
  endif()
  if(wide_target)
    file(READ ${QUILLON_SIMDJSON_HEADER} header)
    set(first "/* begin file include/simdjson/generic/implementation_simdjson_result_base.h */")
    set(last "/* end file include/simdjson/generic/ondemand-inl.h */")
    string(FIND "${header}" "${first}" from)
    string(FIND "${header}" "${last}" to)
    if(from GREATER -1 AND to GREATER from)
      math(EXPR length "${to} - ${from}")
      string(SUBSTRING "${header}" ${from} ${length} ondemand)
      # The text form of values (serialization) defines functions outside the kernel's
      # namespace, and the walk does not use it.
      foreach(part serialization.h serialization-inl.h)
        string(FIND "${ondemand}" "/* begin file include/simdjson/generic/ondemand/${part} */" cut_from)
        string(FIND "${ondemand}" "/* end file include/simdjson/generic/ondemand/${part} */" cut_to)
        if(cut_from GREATER -1 AND cut_to GREATER cut_from)
          string(SUBSTRING "${ondemand}" 0 ${cut_from} before)
          string(SUBSTRING "${ondemand}" ${cut_to} -1 after)
          set(ondemand "${before}${after}")
        endif()
      endforeach()
      # A field is a std::pair of a key and a value, and std::pair's constructors are
      # compiled for the baseline: they cannot be made to take in a constructor of the
      # kernel's instruction set that insists on being inlined. The two halves' empty
      # constructors are trivial; they may stay calls.
      foreach(half raw_json_string value)
        string(REPLACE "simdjson_inline ${half}() noexcept = default;" "${half}() noexcept = default;" ondemand "${ondemand}")
      endforeach()
      file(CONFIGURE OUTPUT ${dir}/simdjson_ondemand_copy.h
        CONTENT "// Cut out of ${QUILLON_SIMDJSON_HEADER} by cmake/WalkKernels.cmake.\n@ondemand@\n" @ONLY)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLON_SIMDJSON_HEADER})
      list(APPEND kernels haswell)
    endif()
  endif()
  set(${out} ${kernels} PARENT_SCOPE)
endfunction()

# quillon_walk_kernel(<layer-target> <kernel> <generated-dir> <sources>...): the walk's files
# compiled for one kernel into the layer. Their symbols stay inside the layer.
function(quillon_walk_kernel layer kernel dir)
  set(target ${layer}_walk_${kernel})
  add_library(${target} OBJECT ${ARGN})
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>)
  target_include_directories(${target} SYSTEM PRIVATE ${dir})
  target_link_libraries(${target} PRIVATE $<TARGET_PROPERTY:${layer},LINK_LIBRARIES> simdjson::simdjson)
  target_compile_definitions(${target} PRIVATE QUILLON_WALK_KERNEL=${kernel})
  if(kernel STREQUAL "haswell")
    target_compile_definitions(${target} PRIVATE QUILLON_WALK_HASWELL_COPY)
    target_compile_definitions(${layer} PRIVATE QUILLON_WALK_HASWELL)
  endif()
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON AUTOMOC OFF)
  if(QUILLON_LAYER_TYPE STREQUAL "SHARED")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  if(QUILLON_UNITY_BATCH GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUILLON_UNITY_BATCH})
  endif()
  target_sources(${layer} PRIVATE $<TARGET_OBJECTS:${target}>)
endfunction()
