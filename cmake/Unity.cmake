# Unity build of the libraries: their files are small and each one spends most of its compile
# time in the same Qt (and Firebird) headers, so compiling them a batch at a time roughly halves
# the first build. -DTRAVESAN_UNITY_BUILD=OFF compiles file by file (to check that every file
# includes what it uses, or to rebuild a single file quickly while working on it).
option(TRAVESAN_UNITY_BUILD "Compile the libraries in batches of files" ON)
set(TRAVESAN_UNITY_BATCH_SIZE 16 CACHE STRING "Files per batch of a unity build")

# Files in one batch share one translation unit, so two file-local helpers of one name (in
# anonymous namespaces) would clash. The files below keep such helpers: they are batched apart,
# each set in batches of its own; a file in a later set also clashes with one in an earlier set.
set(TRAVESAN_UNITY_APART_1
  platform/db/DataSetSearch.cpp
  platform/db/IBStoredProc.cpp
  platform/fmt/DateConversion.cpp
  platform/report/ReportPreview.cpp
  components/grid/TvxDBGrid.cpp
  core/TFormTraspasoContable.cpp
  exportformats/ContaPlusCopias.cpp
  exportformats/LsConta.cpp
  transfers/cash/SeleccionCobros.cpp
  transfers/invoices/ApuntesVentas.cpp
  transfers/invoices/AsientoFactura.cpp
  transfers/invoices/FacturaGastosTraspaso.cpp
  transfers/invoices/LateralesVentas.cpp
  transfers/invoices/SeleccionFacturasCompras.cpp
  transfers/invoices/TraspasoVentas.cpp
  posting/check/ActualizacionAuxiliar.cpp
  posting/check/Comprobacion.cpp)
set(TRAVESAN_UNITY_APART_2
  platform/report/TextMeasure.cpp
  transfers/cash/ApunteCaja.cpp
  transfers/invoices/TFormTraspasoContableComprasTraspaso.cpp
  transfers/remittances/ApuntesRemesa.cpp
  posting/check/ComprobacionFacturas.cpp
  posting/journal/Cuentas.cpp)
set(TRAVESAN_UNITY_APART_3
  transfers/cash/ApuntesCobros.cpp
  transfers/invoices/FacturaCompraTraspaso.cpp
  transfers/run/DocumentoTraspaso.cpp)
set(TRAVESAN_UNITY_APART_4
  transfers/remittances/DocumentosRemesa.cpp)

set(TRAVESAN_UNITY_TARGETS travesan_platform travesan_platform_ui travesan_components travesan_core
  travesan_exportformats travesan_transfers travesan_posting_dialogs travesan_posting_data
  travesan_posting_vatbook travesan_posting_portfolio travesan_posting_cashbook
  travesan_posting_journal travesan_posting_check travesan_fixtures)

# A library's moc step waits for nothing but its own sources (no layer generates headers for the
# next), so every layer's batches can compile side by side instead of one layer after another.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Batches are made here rather than by CMake's own batching, which can only leave a file out.
function(travesan_unity_build)
  if(NOT TRAVESAN_UNITY_BUILD)
    return()
  endif()
  foreach(target ${TRAVESAN_UNITY_TARGETS})
    if(NOT TARGET ${target})
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A file's own types become a "header's" in the batch, which alone makes GCC warn when a
    # class keeps a member of a file-local type.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(counts 0 0 0 0 0)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      set(set_index 0)
      foreach(apart 1 2 3 4)
        if(relative IN_LIST TRAVESAN_UNITY_APART_${apart})
          set(set_index ${apart})
        endif()
      endforeach()
      list(GET counts ${set_index} count)
      if(TRAVESAN_UNITY_BATCH_SIZE GREATER 0)
        math(EXPR batch "${count} / ${TRAVESAN_UNITY_BATCH_SIZE}")
      else()
        set(batch 0)
      endif()
      math(EXPR count "${count} + 1")
      list(REMOVE_AT counts ${set_index})
      list(INSERT counts ${set_index} ${count})
      set_source_files_properties(${path} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "set${set_index}_batch${batch}")
    endforeach()
  endforeach()
endfunction()
