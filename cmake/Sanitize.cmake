# VORLITH_SANITIZE: everything, tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (also catching float-to-integer conversions out of range), halting
# at the first report. Build it in a directory of its own:
#   SANITIZE=ON BUILD_DIR=build-sanitize ./build.sh test
option(VORLITH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VORLITH_SANITIZE)
    set(vorlith_sanitize_flags -fsanitize=address,undefined,float-cast-overflow)
    add_compile_options(${vorlith_sanitize_flags} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(${vorlith_sanitize_flags})
endif()
