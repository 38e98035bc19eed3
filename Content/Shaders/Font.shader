{
    "Fragment Shader": "Font.frag",
    "Vertex Shader": "Font.vert"
}
