# Native libraries from Debian packages, wrapped as imported targets.
find_path(FBCLIENT_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FBCLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(orv::fbclient UNKNOWN IMPORTED)
set_target_properties(orv::fbclient PROPERTIES
  IMPORTED_LOCATION ${FBCLIENT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FBCLIENT_INCLUDE_DIR})

find_program(ISQL_FB NAMES isql-fb isql)
