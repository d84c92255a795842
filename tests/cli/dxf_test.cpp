// Reading and writing DXF.
