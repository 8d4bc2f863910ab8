# Writes OUTPUT: every file of FILES (paths below SOURCE) as text the jury
# tool can put together into one C++ source, with the lines that only join
# files (local includes, #pragma once) left out.
file(WRITE "${OUTPUT}.new" "// Generated from the checkers' sources by the build; not kept in the repository.\n"
     "#include \"bundle.h\"\n\nnamespace jury {\n\nconst SourceText source_texts[] = {\n")
string(REPLACE "|" ";" FILES "${FILES}")
foreach(path IN LISTS FILES)
    file(READ "${SOURCE}/${path}" text)
    string(REGEX REPLACE "#include \"[^\"]*\"[^\n]*\n" "" text "${text}")
    string(REPLACE "#pragma once\n" "" text "${text}")
    file(APPEND "${OUTPUT}.new" "    {\"${path}\", R\"JURYSOURCE(// ${path}\n${text})JURYSOURCE\"},\n")
endforeach()
file(APPEND "${OUTPUT}.new" "};\nconst std::size_t source_count = sizeof source_texts / sizeof source_texts[0];\n\n}  // namespace jury\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
