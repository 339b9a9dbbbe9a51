# ---- Sounds: assets/audio/<name>.sound rendered to build/art/Sounds/<name>.wav ----
# Included by tools/CMakeLists.txt before the art's stamp, which then waits for the sounds too. One
# step per sound: a touched source renders its own file again and nothing else.
add_library(sound_synth STATIC ${CMAKE_CURRENT_LIST_DIR}/synth.cpp)
target_include_directories(sound_synth PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(sound_synth PRIVATE sky_warnings)
add_executable(sound_builder ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(sound_builder PRIVATE sound_synth sky_warnings)

set(SKY_SOUND_SOURCE ${PROJECT_SOURCE_DIR}/assets/audio)
# The game finds them as "Sounds/<name>" in the built-in resources' second root (--art).
set(SKY_SOUND_DIR ${SKY_ART_DIR}/Sounds)
file(GLOB sound_sources CONFIGURE_DEPENDS ${SKY_SOUND_SOURCE}/*.sound)
foreach(src ${sound_sources})
  get_filename_component(n ${src} NAME_WE)
  add_custom_command(
    OUTPUT ${SKY_SOUND_DIR}/${n}.wav
    COMMAND sound_builder --in ${src} --out ${SKY_SOUND_DIR}/${n}.wav
    DEPENDS sound_builder ${src}
    COMMENT "Rendering assets/audio/${n}.sound"
    VERBATIM)
  list(APPEND art_outputs ${SKY_SOUND_DIR}/${n}.wav)
endforeach()
