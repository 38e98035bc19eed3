{
    "Fragment Shader": "Line.frag",
    "Vertex Shader": "VertexTransform.vert"
}
