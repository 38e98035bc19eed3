{
    "Fragment Shader": "TextureMap.frag",
    "Vertex Shader": "SpriteBatch.vert"
}
