# Text catalog: tools/gen_catalog.py turns i18n/catalog.tsv into the catalog tables and the
# accessor S, regenerated whenever the table or the generator changes.
set(TARVOLT_L10N_DIR ${TARVOLT_GENERATED_DIR}/l10n)
set(TARVOLT_L10N_OUTPUTS
  ${TARVOLT_L10N_DIR}/s.h ${TARVOLT_L10N_DIR}/s.cpp ${TARVOLT_L10N_DIR}/catalog_data.cpp)
add_custom_command(
  OUTPUT ${TARVOLT_L10N_OUTPUTS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_catalog.py
          --catalog ${CMAKE_SOURCE_DIR}/i18n/catalog.tsv --out ${TARVOLT_L10N_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_catalog.py ${CMAKE_SOURCE_DIR}/i18n/catalog.tsv
  COMMENT "Generating the text catalog"
  VERBATIM)
add_custom_target(tarvolt_l10n DEPENDS ${TARVOLT_L10N_OUTPUTS})
list(APPEND TARVOLT_GENERATED_SOURCES ${TARVOLT_L10N_OUTPUTS})

# The app target is made in src/, after this file: hook the generator in once it exists.
cmake_language(DEFER CALL add_dependencies app tarvolt_l10n)
# The QML type registration includes the accessor's header by its bare name.
cmake_language(DEFER CALL target_include_directories app PRIVATE ${TARVOLT_L10N_DIR})

# Fails when a QML file reads S.<name> or S.fmt.<name> that the accessor does not have. The
# check ends with its count of unknown names.
tarvolt_add_test(qml_catalog_names
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_qml_texts.py
          --catalog ${CMAKE_SOURCE_DIR}/i18n/catalog.tsv ${CMAKE_SOURCE_DIR}/src
  FINAL_LINE "[0-9]+ QML files scanned, 0 unknown text names")

# The generator refuses malformed rows: a Python unittest run, which ends with "OK".
tarvolt_add_test(gen_catalog_rejects
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/core/l10n/test_gen_catalog.py
  FINAL_LINE "Ran [0-9]+ tests? in [0-9.]+s\n\nOK"
  FAILED_LINE "FAILED \\("
  ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
