# Writes OUTPUT, a C++ source that holds the bytes of INPUT as the array NAME.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "#include <cstddef>\n#include <cstdint>\n"
    "extern const std::uint8_t ${NAME}[] = {\n${bytes}\n};\n"
    "extern const std::size_t ${NAME}Size = ${size};\n")
