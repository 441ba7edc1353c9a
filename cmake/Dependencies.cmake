# Native libraries from Debian packages, wrapped as imported targets.
find_path(FBCLIENT_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FBCLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(orv::fbclient UNKNOWN IMPORTED)
set_target_properties(orv::fbclient PROPERTIES
  IMPORTED_LOCATION ${FBCLIENT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FBCLIENT_INCLUDE_DIR})

find_program(ISQL_FB NAMES isql-fb isql)

find_path(CURL_INCLUDE_DIR curl/curl.h REQUIRED)
find_library(CURL_LIBRARY NAMES curl REQUIRED)
add_library(orv::curl UNKNOWN IMPORTED)
set_target_properties(orv::curl PROPERTIES
  IMPORTED_LOCATION ${CURL_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${CURL_INCLUDE_DIR})

# The local HTTPS server of the tests speaks TLS through OpenSSL.
find_package(OpenSSL 3 REQUIRED)
