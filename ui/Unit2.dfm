object Form2: TForm2
  Left = 0
  Top = 0
  Width = 407
  Height = 376
  Caption = 'Form2'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OnCreate = FormCreate
  object StringGrid1: TStringGrid
    Left = 8
    Top = 40
    Width = 289
    Height = 289
    ColCount = 15
    DefaultColWidth = 17
    DefaultRowHeight = 17
    FixedCols = 0
    FixedRows = 0
    Font.Charset = EASTEUROPE_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    GridLineWidth = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing]
    ParentFont = False
    RowCount = 15
    Hint = 'Hrac'#237' plocha|15 '#215' 15 pol'#237', hraje se stiskem my'#353'i'
    TabOrder = 0
    OnMouseDown = StringGrid1MouseDown
  end
  object Button1: TButton
    Left = 304
    Top = 40
    Width = 81
    Height = 25
    Caption = 'Nov'#225' hra'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 1
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 88
    Top = 0
    Width = 132
    Height = 39
    Caption = 'M'#345#237#382'kovka'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clMaroon
    Font.Height = -32
    Font.Name = 'Tahoma'
    Font.Style = []
    ParentFont = False
  end
  object Button2: TButton
    Left = 304
    Top = 72
    Width = 81
    Height = 25
    Caption = 'Konec'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 2
  end
  object Label2: TLabel
    Left = 336
    Top = 136
    Width = 13
    Height = 25
    Caption = '1'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -21
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label3: TLabel
    Left = 304
    Top = 112
    Width = 91
    Height = 19
    Caption = 'Hraje hr'#225#269':'
    FocusControl = Label2
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
end
