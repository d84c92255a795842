// Reading SVG drawings.
