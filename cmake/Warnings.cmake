# Warnings are errors everywhere in the project.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wshadow -Wcast-align -Wundef -Wformat=2
                    -Wimplicit-fallthrough $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
