{
    "Fragment Shader": "SpriteBatch.frag",
    "Vertex Shader": "SpriteBatch.vert"
}
