# The project's warning set. PP_WERROR turns the warnings into errors: the test command and CI build
# with it, so new code stays clean under both compilers; a user's or a packager's build only reports
# them, so a compiler version the project was never built with cannot stop it.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wundef -Wformat=2
                    -Wimplicit-fallthrough $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(PP_WERROR)
  add_compile_options(-Werror)
endif()
