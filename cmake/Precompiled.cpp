// The source of the precompiled-header libraries (cmake/Precompiled.cmake); it holds nothing.
