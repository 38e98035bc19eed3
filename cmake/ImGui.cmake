# Debian's libimgui.a also carries back-ends we do not use (allegro, GLFW, GLUT, Vulkan, FreeType), so a
# whole-archive link fails. Take just the core and the SDL + OpenGL 3 back-ends, as plain object files.
find_file(ORVAX_IMGUI_ARCHIVE libimgui.a PATHS /usr/lib/x86_64-linux-gnu /usr/lib REQUIRED)
set(ORVAX_IMGUI_MEMBERS imgui.o imgui_draw.o imgui_tables.o imgui_widgets.o imgui_demo.o imgui_stdlib.o
    imgui_impl_sdl.o imgui_impl_opengl3.o)
set(ORVAX_IMGUI_DIR ${CMAKE_BINARY_DIR}/imgui_objects)
file(MAKE_DIRECTORY ${ORVAX_IMGUI_DIR})
execute_process(COMMAND ${CMAKE_AR} x ${ORVAX_IMGUI_ARCHIVE} ${ORVAX_IMGUI_MEMBERS}
                WORKING_DIRECTORY ${ORVAX_IMGUI_DIR} RESULT_VARIABLE imgui_extract_result)
if(NOT imgui_extract_result EQUAL 0)
  message(FATAL_ERROR "Could not extract the ImGui objects from ${ORVAX_IMGUI_ARCHIVE}")
endif()
list(TRANSFORM ORVAX_IMGUI_MEMBERS PREPEND ${ORVAX_IMGUI_DIR}/ OUTPUT_VARIABLE ORVAX_IMGUI_OBJECTS)
set(ORVAX_IMGUI_INCLUDE_DIRS /usr/include/imgui /usr/include/imgui/backends)
