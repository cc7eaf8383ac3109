object Form2: TForm2
  Width = 100
  object StringGrid1: TStringGrid
    Width = 50
    ColCount = 3
    Options = [goVertLine, goEditing]
    OnMouseDown = Button1Click
  end
  object StringGrid1: TButton
  end
end
