# Writes a C++ source that defines a file's bytes as a constant (run as a
# script: cmake -DINPUT=<file> -DNAME=<constant> -DOUTPUT=<.cpp> -P ZubEmbedBytes.cmake):
#   extern const unsigned char NAME[];
#   extern const unsigned int NAMESize;
file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _length)
math(EXPR _size "${_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " _bytes "${_bytes}")
file(WRITE "${OUTPUT}.part"
    "// Generated from ${INPUT}\n"
    "extern const unsigned char ${NAME}[];\n"
    "extern const unsigned int ${NAME}Size;\n"
    "const unsigned char ${NAME}[] = {\n    ${_bytes}\n};\n"
    "const unsigned int ${NAME}Size = ${_size}u;\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
