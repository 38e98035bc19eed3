{
    "Fragment Shader": "TextureMap.frag",
    "Vertex Shader": "VertexTransform.vert"
}
