# cmake -DDESIGN_DIR=<folder> -DOUTPUT=<file.c> -P embed_designs.cmake
# Writes every <ID>.xml of the folder as a byte array and a table of them,
# so the library carries its designs without reading any file at run time.
file(GLOB designs ${DESIGN_DIR}/*.xml)
list(SORT designs)
set(arrays "")
set(table "")
set(count 0)
foreach(design ${designs})
  get_filename_component(id ${design} NAME_WE)
  file(READ ${design} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "static const unsigned char design_${id}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND table "    {\"${id}\", design_${id}, sizeof design_${id}},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "/* Generated from reportlib/designs by embed_designs.cmake. */\n#include \"reportlib/designs.h\"\n\n"
  "${arrays}const struct OrvelaDesign orvela_designs[] = {\n${table}};\n\nconst size_t orvela_design_count = ${count};\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
