# The API layer (messages, enumerations, service clients, ApiClient) is generated from the schema
# files in api/schema by tools/gen_api.py into ${TARVOLT_GENERATED_DIR}/api/app/service/v1.
# It is regenerated whenever a schema file or the generator changes; the generator rewrites only
# the files whose text changed, so an edit recompiles only what it touches.
file(GLOB TARVOLT_API_SCHEMAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/api/schema/*.api)
set(TARVOLT_API_OUT ${TARVOLT_GENERATED_DIR}/api/app/service/v1)
# The family sources are not compiled one by one: a few unit files include them, since parsing the
# Qt and coroutine headers costs more than the generated code.
set(TARVOLT_API_UNITS 4)
set(TARVOLT_API_SOURCES)
foreach(unit RANGE 1 ${TARVOLT_API_UNITS})
  list(APPEND TARVOLT_API_SOURCES ${TARVOLT_API_OUT}/api_unit_${unit}.cpp)
endforeach()
set(TARVOLT_API_FILES ${TARVOLT_API_OUT}/api_client.h ${TARVOLT_API_OUT}/api_client.cpp
    ${TARVOLT_API_OUT}/index.h)
foreach(schema IN LISTS TARVOLT_API_SCHEMAS)
  get_filename_component(family ${schema} NAME_WE)
  list(APPEND TARVOLT_API_FILES ${TARVOLT_API_OUT}/${family}.h ${TARVOLT_API_OUT}/${family}.cpp)
endforeach()

set(TARVOLT_API_STAMP ${TARVOLT_GENERATED_DIR}/api/generated.stamp)
add_custom_command(
  OUTPUT ${TARVOLT_API_STAMP}
  BYPRODUCTS ${TARVOLT_API_SOURCES} ${TARVOLT_API_FILES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_api.py
          --out ${TARVOLT_GENERATED_DIR} --units ${TARVOLT_API_UNITS} --stamp ${TARVOLT_API_STAMP} ${TARVOLT_API_SCHEMAS}
  DEPENDS ${TARVOLT_API_SCHEMAS} ${CMAKE_SOURCE_DIR}/tools/gen_api.py
  COMMENT "Generating the API layer from api/schema"
  VERBATIM)
set_source_files_properties(${TARVOLT_API_SOURCES} ${TARVOLT_API_FILES} PROPERTIES GENERATED TRUE)
list(APPEND TARVOLT_GENERATED_SOURCES ${TARVOLT_API_SOURCES})

# The command lives in this directory, the library in src/: a target here runs it, and the
# library waits for that target (added once the library exists).
add_custom_target(api_generate DEPENDS ${TARVOLT_API_STAMP})
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL add_dependencies app api_generate)
