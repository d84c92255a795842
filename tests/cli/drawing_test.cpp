// Chaining and nesting the pieces of a drawing.
